#pragma once

#include "web/WebReads.h"

#include <QByteArray>
#include <QString>

// The pages of article-web: plain HTML in Chinese, for a phone's screen, with no script.
// Every value from the database or the visitor is escaped.
namespace WebPages {

// The one style sheet, served as /style.css.
QByteArray styleSheet();

// The login form; `message` says why it is shown again, `next` is where a successful
// login leads.
QString login(const QString &message, const QString &userName, const QString &next);
// The start page: the search box and the way to the overdue loans.
QString home(const QString &userName);
QString item(const ItemFacts &item, const QString &userName);
QString search(const QString &text, const FoundItems &found, const QString &userName);
QString overdue(const LoanList &loans, const QString &userName);
// A page that only says something: a bad input, an unknown item or address, a failure.
// Without a user name, it offers the login instead of the search.
QString message(const QString &title, const QString &text, const QString &userName);

// The address of an item's page and of its picture.
QString itemAddress(const QString &code);
QString pictureAddress(const QString &code);

} // namespace WebPages
