#pragma once

#include <QString>

// The kind of a catalogue text; decides the caption and icon of its box.
enum class MessageType : int { Information = 0, Warning = 1, Error = 2 };

struct CatalogueText
{
    MessageType type = MessageType::Information;
    QString text;
};

// The numbered message catalogue. Message 0 describes the start-up error
// state at the moment of the call; a number the catalogue does not know
// gives an empty information text. Only messages 13, 26, 34, 38 and 54 use
// the extra text.
CatalogueText messageOf(int number, const QString &extra = QString());
// Shows message `number` and returns when the box is closed.
void showMessage(int number, const QString &extra = QString());

// Shows `text` in an OK box of the kind: 0 "Informacja", 1 "Uwaga!",
// 2 "Błąd aplikacji!". Any other kind shows nothing.
void showMessageText(int kind, const QString &text);
void showMessageText(MessageType type, const QString &text);

// Writes `text` unchanged as one error line of the program log.
void logError(const QString &text);
