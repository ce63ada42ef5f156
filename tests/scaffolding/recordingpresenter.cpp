/*
 * Logs each request before its answer is picked, oldest queued answer first.
 */
#include "recordingpresenter.h"

MessageAnswer RecordingPresenter::present(const MessageRequest &request)
{
    m_requests.append(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return request.defaultButton;
}
