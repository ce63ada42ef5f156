#pragma once

#include <platform/messagepresenter.h>

// Shows each request as a parentless application-modal QMessageBox.
class DialogPresenter : public MessagePresenter
{
public:
    MessageAnswer present(const MessageRequest &request) override;
};
