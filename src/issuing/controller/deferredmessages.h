#pragma once

#include <platform/messagepresenter.h>

#include <QList>

// While it lives, the boxes the program shows wait and come up when it ends:
// a save holds the lock on its numbering row meanwhile, and another desk's
// save must not wait for a box left open here. Nothing in that span may ask
// the user: a question gets its default answer, and a log line says so.
//
//     {
//         DeferredMessages deferred;   // before the unit: it ends after it
//         SaveUnit unit(db);
//         ...
//     }                                // the unit has let go; the boxes show
class DeferredMessages : public MessagePresenter
{
public:
    DeferredMessages();
    ~DeferredMessages() override;

    DeferredMessages(const DeferredMessages &) = delete;
    DeferredMessages &operator=(const DeferredMessages &) = delete;

    MessageAnswer present(const MessageRequest &request) override;

private:
    MessagePresenter *m_previous;
    QList<MessageRequest> m_held;
};
