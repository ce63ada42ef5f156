/*
 * Takes the place of the installed message presenter while it lives, holds plain messages and
 * shows them in order at the end.
 */
#include "deferredmessages.h"

#include <frame/logging.h>

DeferredMessages::DeferredMessages()
    : m_previous(installedMessagePresenter())
{
    setMessagePresenter(this);
}

DeferredMessages::~DeferredMessages()
{
    // Restored first, or the held messages would come back to present().
    setMessagePresenter(m_previous);
    for (const MessageRequest &request : std::as_const(m_held))
        messagePresenter().present(request);
}

MessageAnswer DeferredMessages::present(const MessageRequest &request)
{
    // A question needs its answer at once and cannot wait.
    if (request.buttons != MessageButtons::Ok) {
        getLogging().error(QStringLiteral("BrindelCode\\issuing\\DeferredMessages present "
                                          "a question while a lock is held: ")
                           + request.text);
        return request.defaultButton;
    }
    m_held.append(request);
    return MessageAnswer::Ok;
}
