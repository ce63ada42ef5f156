#pragma once

#include <QString>

// One column of a register grid: the result field it shows (empty for the
// note column, which shows the note icon of rows with a NOTATKA), its title,
// its width in pixels and how its cells are written.
struct RegisterColumn
{
    enum class Kind {
        Text,   // the value as text
        Number, // a document, entry or tax number as text: cut, it reads as another one
        Date,   // yyyy-MM-dd
        Amount, // two decimals with a decimal comma: 1234.5 -> "1234,50"
        Rate,   // four decimals with a decimal comma
    };

    QString field;
    QString title;
    int width = 80;
    Kind kind = Kind::Text;
    bool rightAlignedTitle = false;

    bool isNoteColumn() const { return field.isEmpty(); }
};
