#pragma once

#include <QList>
#include <QString>

// Printout captions of foreign-language documents: 62 terms (0-61) in six
// print languages, 0 Polish, 1 English, 2 German, 3 Czech, 4 French,
// 5 Slovak. A term or language outside the table gives an empty text.
QString dictionaryText(int term, int language);

// The terms of one language's table in the order they are listed there; every
// language lists each term 0-61 once.
QList<int> dictionaryTerms(int language);
