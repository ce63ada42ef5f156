/*
 * Hands out the presenter for message boxes: the installed one, or a silent one that answers with
 * the request's default button. The presenter and the hook are process-wide and set independently
 * of each other.
 */
#include "messagepresenter.h"

namespace {

class SilentPresenter : public MessagePresenter
{
public:
    MessageAnswer present(const MessageRequest &request) override
    {
        return request.defaultButton;
    }
};

} // namespace

static MessagePresenter *s_presenter = nullptr;

static std::function<void()> &beforeMessage()
{
    static std::function<void()> s_hook;
    return s_hook;
}

// Every box is shown through the presenter asked for here, right before.
MessagePresenter &messagePresenter()
{
    static SilentPresenter silent;
    // The hook runs on each fetch, not in present(), so a reference kept for a second box would
    // skip it.
    if (beforeMessage())
        beforeMessage()();
    return s_presenter ? *s_presenter : silent;
}

void setBeforeMessage(std::function<void()> hook)
{
    beforeMessage() = std::move(hook);
}

MessagePresenter *installedMessagePresenter()
{
    return s_presenter;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    s_presenter = presenter;
}
