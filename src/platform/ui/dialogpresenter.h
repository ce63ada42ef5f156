#pragma once

#include <platform/messagepresenter.h>

// Shows each request as a parentless application-modal QMessageBox.
class DialogPresenter : public MessagePresenter
{
public:
    MessageAnswer present(const MessageRequest &request) override;
};

// A box's plain text as the box shows it: rich text in which a line of its own holding a
// path (a folder, a command that names one) is never broken, at a hyphen or a "/" least
// of all; the sentences wrap as before.
QString boxText(const QString &plain);
