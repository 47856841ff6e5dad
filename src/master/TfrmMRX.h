#pragma once

#include "ui/AppServices.h"

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <optional>

class LookupComboBox;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

// The default settings as "默认项设置" saves them into SMRX row 1.
struct DefaultSettingsRow {
    QVariant storage;  // a storage ID; 0 for none
    QString handler, purchaser, approver;
    QString loanDays;  // a whole number of days, as typed
    QString imagePath;
    QHash<QString, bool> flags; // theFKC, theTX, YJMin, YJMax, Z_LY, Z_JY, Z_GH, Z_DB
    int labelQr = 0;            // kLabelQrItemCode or kLabelQrAddress (DefaultSettings.h)
    QString serviceAddress;     // the web service's address that labels link to

    bool operator==(const DefaultSettingsRow &) const = default;
};

// Why a row may not be saved: the message for the user and the column of the field at
// fault (the objectName of its control).
struct DefaultSettingsProblem {
    QString message;
    QString column;
};

// Whether `text` is an address labels may link to: http:// or https:// with a host,
// without query or fragment.
bool isServiceAddress(const QString &text);

// What is wrong with the row, or nothing when it may be saved. The service's address is
// checked only when the labels link to it.
std::optional<DefaultSettingsProblem> defaultSettingsProblem(const DefaultSettingsRow &row);
// Writes the row; false unless exactly one settings row changed (nothing is kept then).
bool saveDefaultSettings(TfrmDM &dm, const DefaultSettingsRow &row);

// "默认项设置": the storage, persons, stock rule, alerts, loan days, zero-price kinds,
// picture folder and the content of the labels' QR codes that the program starts with. A save ends the program, which reads
// the settings at its next start.
class TfrmMRX : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMRX(AppServices services, QWidget *parent = nullptr);

    // The row the controls describe now.
    DefaultSettingsRow row() const;

public Q_SLOTS:
    void choosePicturePath();
    void save();
    // "退出", Esc and the close box: changed settings are discarded only after a question.
    void reject() override;

private:
    QWidget *buildGroup();
    void addLabelQrRows(QGridLayout *grid, int &row);
    void load();

    AppServices m_services;
    LookupComboBox *m_storage;
    QVariant m_storageKey; // kept when the list cannot show the saved storage
    QHash<QString, LookupComboBox *> m_persons;
    QHash<QString, QCheckBox *> m_flags;
    QLineEdit *m_loanDays;
    QLineEdit *m_imagePath;
    QComboBox *m_labelQr;
    QLineEdit *m_serviceAddress;
    DefaultSettingsRow m_loaded; // the row as the window opened
};
