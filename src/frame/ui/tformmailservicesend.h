#pragma once

#include <QDialog>

// "Trwa wysyłanie": a small borderless window with a running bar that the
// caller shows (not modally) while it sends its mails.
class TFormMailServiceSend : public QDialog
{
public:
    explicit TFormMailServiceSend(QWidget *owner);
};
