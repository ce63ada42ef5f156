#pragma once

#include <frame/configuration.h>

#include <QString>

// Installs the configuration of one edition (version 2017) for the lifetime of
// the object, then goes back to the built-in default.
class EditionConfiguration
{
public:
    explicit EditionConfiguration(int edition)
        : m_configuration(newConfiguration(edition, QStringLiteral("2017.00"),
                                           QStringLiteral("/opt/k/kortum")))
    {
        setConfiguration(m_configuration);
    }
    ~EditionConfiguration()
    {
        setConfiguration(nullptr);
        m_configuration->release();
    }
    EditionConfiguration(const EditionConfiguration &) = delete;
    EditionConfiguration &operator=(const EditionConfiguration &) = delete;

private:
    IConfiguration *m_configuration;
};
