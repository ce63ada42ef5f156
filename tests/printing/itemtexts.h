#pragma once

#include <printing/preparedpage.h>

#include <QStringList>

// The texts of every prepared item of that name, page after page.
inline QStringList itemTexts(const PreparedPages &pages, const QString &name)
{
    QStringList texts;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.name == name)
                texts << item.text();
        }
    }
    return texts;
}
