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

MessagePresenter &messagePresenter()
{
    static SilentPresenter silent;
    return s_presenter ? *s_presenter : silent;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    s_presenter = presenter;
}
