#pragma once

#include <QStringList>

// The position of `name` among the field names of a result, compared without case, or
// -1. A server folds unquoted names and aliases to lower case ("UName" comes back as
// "uname"), so every lookup of a field by its name goes through here.
inline qsizetype indexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
