/*
 * Dialog for entering a new item. ArticleForm holds the fields, and BitBtn1Click validates them
 * and inserts the UArticle row. It then keeps the saved item in m_item before accepting, so the
 * caller can read it after exec.
 */
#include "documents/TfrmA_In.h"

#include "store/AppContext.h"
#include "store/ArticleRules.h"
#include "store/Numbers.h"
#include "store/PinyinCode.h"
#include "store/TfrmDM.h"
#include "ui/ArticleForm.h"
#include "ui/Dialogs.h"
#include "ui/ScreenFit.h"

#include <QLineEdit>
#include <QVBoxLayout>

TfrmA_In::TfrmA_In(AppServices services, const QString &presetCode, QWidget *parent)
    : QDialog(parent), m_services(services), m_form(new ArticleForm(services.dm))
{
    setObjectName(QStringLiteral("frmA_In"));
    setWindowTitle(QStringLiteral("物品录入"));
    setMinimumWidth(widthShowingTitle(this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    addSaveAndQuitButtons(*this, [this] { BitBtn1Click(); });

    // Without a typed code the dialog proposes the next item code.
    m_form->setCode(presetCode.isEmpty() ? m_services.dm.NewNum(QStringLiteral("UArticle")) : presetCode);
}

QLineEdit *TfrmA_In::edit(const char *objectName) const
{
    // Returns the child line edit with that object name, or null when there is none.
    return findChild<QLineEdit *>(QLatin1String(objectName));
}

void TfrmA_In::BitBtn1Click()
{
    const ArticleFields fields = m_form->fields();
    // Passing 0 as the item ID checks the fields as a new item; a problem is shown and its field
    // focused.
    if (const std::optional<ArticleProblem> problem = checkArticleChange(m_services.dm, 0, fields)) {
        m_services.dialogs.information(this, problem->message, kProgramTitle);
        m_form->editor(problem->field)->setFocus();
        return;
    }
    const QString code = fields.code.trimmed();
    const QString name = fields.name.trimmed();
    // The price is dereferenced without a check, relying on checkArticleChange having refused a
    // price that does not parse.
    const double price = roundMoney(*parseNumber(fields.price));
    // Code and name are stored trimmed; YJMin 9, YJMax 99, theYJ "否" and FJCount 0 are the same
    // for every new item.
    const int id = m_services.dm.insertRow(
        QStringLiteral("INSERT INTO UArticle (theNum, theDate, AType, AName, AStandard, AUnit, APrice, thePY, "
                       "Remark, YJMin, YJMax, theYJ, PName, FJCount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 9, 99, ?, ?, 0)"),
        {code, m_services.context.LoginDate, fields.category, name, fields.standard, fields.unit, price,
         PinyinCode(name), fields.remark, QStringLiteral("否"), fields.place});
    m_item = {QString::number(id), code, name, fields.standard, fields.unit, numberText(price), fields.remark};
    accept();
}
