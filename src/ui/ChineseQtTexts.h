#pragma once

class QCoreApplication;

// Qt's own texts in Chinese: the buttons of standard message boxes (确定, 是, 否, 取消),
// the file, print and preview dialogs and the MDI system menu. Loads Qt's Chinese
// translations and makes zh_CN the default locale of widgets (calendars, spin boxes).
// Stored numbers are unaffected: they are written and read with QLocale::c()
// (store/Numbers). Returns false when Qt's translation file is not installed; the
// program then runs with Qt's English texts.
bool useChineseQtTexts(QCoreApplication &application);
