/*
 * Supplier search over UMerchant. statement starts from a query that lists every supplier with an
 * ID above 0, adds a clause for each non-empty field, and binds values in placeholder order.
 * showResult sizes the remark and name columns and counts the rows.
 */
#include "master/TfrmM_Q.h"

#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/DataGrid.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TfrmM_Q::TfrmM_Q(AppServices services, QWidget *parent)
    : SearchWindow(services, QStringLiteral("供应商查询"), QStringLiteral("TfrmM_Q"), parent),
      m_name(new QLineEdit), m_contact(new QLineEdit)
{
    setObjectName(QStringLiteral("frmM_Q"));
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_contact->setObjectName(QStringLiteral("Edit2"));
    conditions()->addRow(QStringLiteral("商家名称："), m_name);
    conditions()->addRow(QStringLiteral("联  系  人："), m_contact);
}

QString TfrmM_Q::statement(QVariantList &values) const
{
    // "Where (ID>0)" lets each optional clause start with AND.
    QString sql = QStringLiteral("select MName as 商家名称,MPhone as 电话号码,MProson as 联系人,MAddress as 地址,"
                                 "Remark as 备注 from UMerchant Where (ID>0)");
    if (!m_name->text().isEmpty()) {
        // The name matches either MName or thePY, so the same pattern is bound twice, once per
        // placeholder. Lowering both sides makes the match ignore case.
        sql += QStringLiteral(" AND ((lower(MName) LIKE lower(?)) OR (lower(thePY) LIKE lower(?)))");
        const QString pattern = containing(m_name->text());
        values << pattern << pattern;
    }
    if (!m_contact->text().isEmpty()) {
        sql += QStringLiteral(" AND (lower(MProson) LIKE lower(?))");
        // A contact matches MProson only, so it needs just one value.
        values << containing(m_contact->text());
    }
    // The ordering clause comes from pinyinOrder and depends on the engine that dm reports.
    return sql + pinyinOrder({QStringLiteral("MName")}, m_services.dm.engine());
}

void TfrmM_Q::showResult()
{
    grid()->setColumnWidthByTitle(QStringLiteral("备注"), 260);
    // Supplier names run longer than the grid's default width: show them whole.
    grid()->resizeColumnToContents(grid()->rows()->column(QStringLiteral("商家名称")));
    statusLine()->setText(QStringLiteral("供应商数量：%1").arg(grid()->rows()->rowCount()));
}
