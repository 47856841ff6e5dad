/*
 * Default settings dialog over SMRX row 1. The constructor builds the grid of controls, load fills
 * them from the row, and row() reads them back into a DefaultSettingsRow. The copy taken right
 * after loading becomes m_loaded, and reject compares against it. save validates with
 * defaultSettingsProblem, writes with saveDefaultSettings inside a write transaction, then quits
 * the program. The storage is kept as the key in m_storageKey rather than read from the list, so a
 * saved storage the list cannot show survives a save unchanged.
 */
#include "master/TfrmMRX.h"

#include "store/AppContext.h"
#include "store/DefaultSettings.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The order matters: load reads flag i from query column 6+i, and flagCaptions pairs its captions
// with these columns by index.
const char *const kFlagColumns[] = {"theFKC", "theTX", "YJMin", "YJMax", "Z_LY", "Z_JY", "Z_GH", "Z_DB"};
// load reads person i from query column 1+i, and personLabels pairs by the same index.
const char *const kPersonColumns[] = {"theJBR", "theCGR", "thePZR"};

QPushButton *button(const QString &caption, const char *name)
{
    auto *result = new QPushButton(caption);
    result->setObjectName(QLatin1String(name));
    return result;
}

// "空" beside a list: ticking it empties the list (a storage list's key becomes 0).
QCheckBox *noneBox(const QString &name)
{
    auto *box = new QCheckBox(QStringLiteral("空"));
    // The "_None" suffix, e.g. "theCK_None", keeps the box's name apart from the list's own
    // objectName, which is the bare column name.
    box->setObjectName(name + QStringLiteral("_None"));
    return box;
}

} // namespace

bool isServiceAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"))
        && !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

std::optional<DefaultSettingsProblem> defaultSettingsProblem(const DefaultSettingsRow &row)
{
    // The column is the objectName of the field at fault, which save focuses. The validator allows
    // only digits, but load's setText bypasses it, so this check is still needed.
    if (!parseWholeNumber(row.loanDays))
        return DefaultSettingsProblem{QStringLiteral("归还天数 必须是整数！请重新录入！"), QStringLiteral("theGH")};
    // A stored address is checked only when labels link to it. With item-code labels, a malformed
    // leftover address still saves.
    if (row.labelQr == kLabelQrAddress && !isServiceAddress(row.serviceAddress))
        return DefaultSettingsProblem{QStringLiteral("服务地址 必须是以 http:// 或 https:// 开头的网址！请重新录入！"),
                                      QStringLiteral("theURL")};
    return std::nullopt;
}

bool saveDefaultSettings(TfrmDM &dm, const DefaultSettingsRow &row)
{
    QStringList assignments{QStringLiteral("theCK=?"),  QStringLiteral("theJBR=?"), QStringLiteral("theCGR=?"),
                            QStringLiteral("thePZR=?"), QStringLiteral("theGH=?"),  QStringLiteral("ImgPath=?"),
                            QStringLiteral("theQR=?"),  QStringLiteral("theURL=?")};
    // Dereferencing the parse result is valid only because callers run defaultSettingsProblem
    // first; save does. An invalid storage QVariant converts to 0, meaning no storage.
    QVariantList values{row.storage.toLongLong(), row.handler, row.purchaser, row.approver,
                        *parseWholeNumber(row.loanDays), row.imagePath, row.labelQr, row.serviceAddress};
    // Flags are appended in kFlagColumns order, so each "=?" stays paired by position with its
    // value. A column missing from the hash saves as 0.
    for (const char *column : kFlagColumns) {
        assignments << QLatin1String(column) + QStringLiteral("=?");
        values << (row.flags.value(QLatin1String(column)) ? 1 : 0);
    }
    return inWriteTransaction(dm, [&] {
        const QSqlQuery update =
            dm.select(QStringLiteral("Update SMRX Set %1 Where ID=1").arg(assignments.join(QLatin1Char(','))), values);
        // A row count other than 1, for instance when no row has ID 1, makes the lambda and the
        // save fail.
        return update.numRowsAffected() == 1;
    });
}

TfrmMRX::TfrmMRX(AppServices services, QWidget *parent)
    : QDialog(parent), m_services(services), m_storage(new LookupComboBox), m_loanDays(new QLineEdit),
      m_imagePath(new QLineEdit), m_labelQr(new QComboBox), m_serviceAddress(new QLineEdit)
{
    setObjectName(QStringLiteral("frmMRX"));
    setWindowTitle(QStringLiteral("默认项设置"));
    auto *saveButton = button(QStringLiteral("保存"), "saveButton");
    auto *exitButton = button(QStringLiteral("退出"), "exitButton");
    connect(saveButton, &QPushButton::clicked, this, &TfrmMRX::save);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildGroup());
    layout->addLayout(buttons);
    // Loading comes before m_loaded is taken, so the baseline equals the stored settings. Taken
    // earlier, reject would always see a change and ask.
    load();
    m_loaded = row();
}

QWidget *TfrmMRX::buildGroup()
{
    auto *group = new QGroupBox(QStringLiteral("默认项设置"));
    auto *grid = new QGridLayout(group);
    int row = 0;

    m_storage->setObjectName(QStringLiteral("theCK"));
    m_storage->setLookup(m_services.dm.DBComStorage());
    QCheckBox *storageNone = noneBox(QStringLiteral("theCK"));
    grid->addWidget(new QLabel(QStringLiteral("仓库名称：")), row, 0);
    grid->addWidget(m_storage, row, 1);
    grid->addWidget(storageNone, row++, 2);
    // A choice in the list replaces the saved storage; a list that cannot show the saved
    // storage (the user may not see it) keeps it.
    connect(m_storage, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_storageKey = m_storage->keyValue();
    });
    connect(storageNone, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        // The index goes to -1 first; the handler above ignores that change, and the key is then
        // set to 0. Unticking the box does not restore the previous storage.
        m_storage->setCurrentIndex(-1);
        m_storageKey = 0;
    });

    const char *personLabels[] = {"经  办  人：", "采  购  人：", "审  批  人："};
    for (int i = 0; i < 3; ++i) {
        const QString column = QLatin1String(kPersonColumns[i]);
        auto *list = new LookupComboBox;
        list->setObjectName(column);
        list->setLookup(m_services.dm.DBComPersonAll());
        QCheckBox *none = noneBox(column);
        connect(none, &QCheckBox::toggled, list, [list](bool on) {
            // Persons have no separate key: row() saves each list's current text, so the persons
            // are stored as names.
            if (on)
                list->setCurrentIndex(-1);
        });
        m_persons.insert(column, list);
        grid->addWidget(new QLabel(QString::fromUtf8(personLabels[i])), row, 0);
        grid->addWidget(list, row, 1);
        grid->addWidget(none, row++, 2);
    }

    const char *flagCaptions[] = {"支持负库存", "未还物品提醒", "低于库存预警提醒", "高于库存预警提醒",
                                  "领用时单价为零", "借用时单价为零", "归还时单价为零", "调拨时单价为零"};
    // The loop count is 8, matching both kFlagColumns and flagCaptions.
    for (int i = 0; i < 8; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(flagCaptions[i]));
        box->setObjectName(QLatin1String(kFlagColumns[i]));
        m_flags.insert(QLatin1String(kFlagColumns[i]), box);
    }
    const auto note = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
    grid->addWidget(m_flags.value(QStringLiteral("theFKC")), row, 0);
    grid->addWidget(note("物品出库时，库存数量小于零也可以出库。"), row++, 1, 1, 2);
    grid->addWidget(m_flags.value(QStringLiteral("theTX")), row, 0);
    grid->addWidget(note("打开软件时提醒超过归还天数未还物品。"), row++, 1, 1, 2);

    m_loanDays->setObjectName(QStringLiteral("theGH"));
    m_loanDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_loanDays));
    grid->addWidget(new QLabel(QStringLiteral("归还天数：")), row, 0);
    grid->addWidget(m_loanDays, row++, 1);

    grid->addWidget(m_flags.value(QStringLiteral("YJMin")), row, 0);
    // The note spans two grid rows, covering both warning boxes, which is why YJMax is placed at
    // ++row and row is advanced once more after it.
    grid->addWidget(note("打开软件时库存预警提醒。"), row, 1, 2, 2);
    grid->addWidget(m_flags.value(QStringLiteral("YJMax")), ++row, 0);
    ++row;
    for (const char *column : {"Z_LY", "Z_JY", "Z_GH", "Z_DB"})
        grid->addWidget(m_flags.value(QLatin1String(column)), row++, 0);

    m_imagePath->setObjectName(QStringLiteral("ImgPath"));
    m_imagePath->setMaxLength(50);
    auto *choose = button(QStringLiteral("选择路径"), "choosePath");
    connect(choose, &QPushButton::clicked, this, &TfrmMRX::choosePicturePath);
    grid->addWidget(new QLabel(QStringLiteral("图片路径：")), row, 0);
    grid->addWidget(m_imagePath, row, 1);
    grid->addWidget(choose, row++, 2);
    addLabelQrRows(grid, row);
    grid->setColumnMinimumWidth(1, 320);
    return group;
}

// "标签二维码内容": the item's data, or the address of the item's page on the web
// service, whose address is typed only for that choice.
void TfrmMRX::addLabelQrRows(QGridLayout *grid, int &row)
{
    m_labelQr->setObjectName(QStringLiteral("theQR"));
    m_labelQr->addItem(QStringLiteral("物品编码"), kLabelQrItemCode);
    m_labelQr->addItem(QStringLiteral("网址"), kLabelQrAddress);
    m_serviceAddress->setObjectName(QStringLiteral("theURL"));
    m_serviceAddress->setMaxLength(200);
    m_serviceAddress->setPlaceholderText(QStringLiteral("http://192.168.1.10:8080"));
    m_serviceAddress->setEnabled(false);
    // Changing the index during load fires this handler, so the address field is enabled as
    // loaded. The field starts disabled because index 0, item code, was set before this connection
    // existed.
    connect(m_labelQr, &QComboBox::currentIndexChanged, this, [this] {
        m_serviceAddress->setEnabled(m_labelQr->currentData().toInt() == kLabelQrAddress);
    });
    grid->addWidget(new QLabel(QStringLiteral("标签二维码内容：")), row, 0);
    grid->addWidget(m_labelQr, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("服务地址：")), row, 0);
    grid->addWidget(m_serviceAddress, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("选“网址”时，标签的二维码是 服务地址/i/物品编码，手机扫码即可查看物品。")),
                    row++, 1, 1, 2);
}

void TfrmMRX::load()
{
    QSqlQuery settings = m_services.dm.select(
        QStringLiteral("select theCK,theJBR,theCGR,thePZR,theGH,ImgPath,theFKC,theTX,YJMin,YJMax,Z_LY,Z_JY,Z_GH,Z_DB,"
                       "theQR,theURL from SMRX WHERE (ID = 1)"));
    // With no row 1, the controls keep their empty defaults and m_storageKey stays invalid, which
    // is saved as storage 0.
    if (!settings.next())
        return;
    m_storageKey = settings.value(0);
    m_storage->setKeyValue(m_storageKey);
    for (int i = 0; i < 3; ++i)
        m_persons.value(QLatin1String(kPersonColumns[i]))->setKeyValue(settings.value(1 + i));
    m_loanDays->setText(settings.value(4).toString());
    // An empty folder means the default one. A default longer than the column keeps is
    // shown as a hint and saved empty, where the box would cut it short.
    const QString path = settings.value(5).toString();
    const QString defaultPath = m_services.context.DataDir + QStringLiteral("Image");
    // Example: with DataDir 60 characters long, the default path of 65 characters exceeds the
    // maxLength of 50 and becomes a placeholder; the text stays empty.
    if (path.isEmpty() && defaultPath.size() > m_imagePath->maxLength())
        m_imagePath->setPlaceholderText(defaultPath);
    else
        m_imagePath->setText(path.isEmpty() ? defaultPath : path);
    for (int i = 0; i < 8; ++i)
        m_flags.value(QLatin1String(kFlagColumns[i]))->setChecked(settings.value(6 + i).toBool());
    // A stored value that matches neither choice gives findData -1, which becomes index 0, the
    // item code.
    m_labelQr->setCurrentIndex(std::max(0, m_labelQr->findData(settings.value(14).toInt())));
    m_serviceAddress->setText(settings.value(15).toString());
}

DefaultSettingsRow TfrmMRX::row() const
{
    DefaultSettingsRow row;
    row.storage = m_storageKey;
    row.handler = m_persons.value(QStringLiteral("theJBR"))->currentText();
    row.purchaser = m_persons.value(QStringLiteral("theCGR"))->currentText();
    row.approver = m_persons.value(QStringLiteral("thePZR"))->currentText();
    row.loanDays = m_loanDays->text();
    row.imagePath = m_imagePath->text();
    for (auto box = m_flags.cbegin(); box != m_flags.cend(); ++box)
        row.flags.insert(box.key(), box.value()->isChecked());
    row.labelQr = m_labelQr->currentData().toInt();
    // The address is trimmed, so surrounding spaces neither fail the address check nor get saved.
    // The comparison with m_loaded also uses the trimmed text.
    row.serviceAddress = m_serviceAddress->text().trimmed();
    return row;
}

void TfrmMRX::choosePicturePath()
{
    const QString folder = m_services.dialogs.existingDirectory(this, QStringLiteral("选择物品图片保存目录"), QString());
    // The settings keep a folder of at most maxLength() characters: a longer one is
    // refused, never cut short.
    if (folder.size() > m_imagePath->maxLength()) {
        m_services.dialogs.information(
            this, QStringLiteral("所选目录的路径超过%1个字符，请选择路径较短的目录。").arg(m_imagePath->maxLength()),
            kProgramTitle);
        return;
    }
    m_imagePath->setText(folder);
}

void TfrmMRX::reject()
{
    // The comparison uses the defaulted ==, so a change in any field, flag or key triggers the
    // question.
    if (row() != m_loaded && !confirmDiscarding(m_services.dialogs, this, QStringLiteral("默认项设置")))
        return;
    QDialog::reject();
}

void TfrmMRX::save()
{
    const DefaultSettingsRow settings = row();
    if (const std::optional<DefaultSettingsProblem> problem = defaultSettingsProblem(settings)) {
        m_services.dialogs.information(this, problem->message, kProgramTitle);
        // problem->column is an objectName such as "theGH" or "theURL", so findChild locates the
        // edit at fault.
        findChild<QWidget *>(problem->column)->setFocus();
        return;
    }
    // On failure the dialog stays open with the entries intact, so the user can try again.
    if (!saveDefaultSettings(m_services.dm, settings)) {
        m_services.dialogs.error(this, QStringLiteral("默认项设置 保存失败！"), kProgramTitle);
        return;
    }
    m_services.dialogs.information(this, QStringLiteral("默认项设置 保存成功！请重新打开软件！"), kProgramTitle);
    accept();
    m_services.dialogs.quitProgram();
}
