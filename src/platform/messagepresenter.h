#pragma once

#include <QString>

#include <functional>

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// One message box or question as the program wants it shown.
struct MessageRequest
{
    MessageIcon icon = MessageIcon::None;
    QString caption;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultButton = MessageAnswer::Ok;
};

// Shows message boxes. Every box and question of the program goes through the
// presenter installed here: the real one shows a QMessageBox, tests install a
// RecordingPresenter with scripted answers.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual MessageAnswer present(const MessageRequest &request) = 0;
};

MessagePresenter &messagePresenter();
// The presenter installed with setMessagePresenter (nullptr for the default
// one), without running the before-message hook: nothing is shown.
MessagePresenter *installedMessagePresenter();
// Does not take ownership; nullptr restores the default presenter, which
// shows nothing and answers the default button.
void setMessagePresenter(MessagePresenter *presenter);

// Runs before every message box is shown (e.g. a window bringing its widgets up
// to date before a box covers it); one at a time, an empty function for none.
void setBeforeMessage(std::function<void()> hook);
