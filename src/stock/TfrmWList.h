#pragma once

#include "ui/AppServices.h"

#include <QDialog>

class DataGrid;

// What "删除 &D" answers: ledger rows are never deleted one by one.
inline const QString kLedgerDeleteRefusal =
    QStringLiteral("库存变动记录不能删除！删除单据明细会自动记录库存变动；全部清除请使用 数据清空。");

// The stock movement record: the ledger rows of one item in one storage, oldest first,
// with the pop-up "EXCEL导出 &E" and "删除 &D" (which refuses).
class TfrmWList : public QDialog {
    Q_OBJECT
public:
    TfrmWList(AppServices services, const QString &caption, qlonglong storageId, qlonglong itemId,
              QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }

public Q_SLOTS:
    void myRef();        // lists the ledger rows
    void exportLedger(); // EXCEL导出 &E
    void deleteRow();    // 删除 &D: refused

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppServices m_services;
    qlonglong m_storageId;
    qlonglong m_itemId;
    DataGrid *m_grid;
};
