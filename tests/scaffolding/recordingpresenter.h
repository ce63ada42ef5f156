#pragma once

#include <platform/messagepresenter.h>

#include <QList>

#include <algorithm>

// Records every request and answers from a script (tests). When the script is
// empty it answers the request's default button.
class RecordingPresenter : public MessagePresenter
{
public:
    MessageAnswer present(const MessageRequest &request) override;

    void queueAnswer(MessageAnswer answer) { m_answers.append(answer); }
    const QList<MessageRequest> &requests() const { return m_requests; }
    const MessageRequest &last() const { return m_requests.last(); }
    int count() const { return int(m_requests.size()); }
    // Whether a request with exactly this text was made.
    bool hasText(const QString &text) const
    {
        return std::any_of(m_requests.cbegin(), m_requests.cend(),
                           [&](const MessageRequest &request) { return request.text == text; });
    }
    void clear() { m_requests.clear(); m_answers.clear(); }

private:
    QList<MessageRequest> m_requests;
    QList<MessageAnswer> m_answers;
};
