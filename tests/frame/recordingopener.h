#pragma once

#include <platform/opener.h>

#include <QList>
#include <QUrl>

// An opener that writes down what the desktop would have been asked to open.
class RecordingOpener : public Opener
{
public:
    explicit RecordingOpener(QList<QUrl> *launched) : m_launched(launched) {}

protected:
    bool launch(const QUrl &url) override
    {
        m_launched->append(url);
        return true;
    }

private:
    QList<QUrl> *m_launched;
};
