#pragma once

#include <printing/report.h>
#include <printing/reporttemplate.h>

#include <QByteArray>
#include <QString>

#include <memory>

#include <gtest/gtest.h>

// A report over a template given as JSON text; null (and a failed expectation) when
// the template does not load.
inline std::unique_ptr<Report> reportFromJson(const char *json)
{
    QString error;
    auto layout = ReportTemplate::fromJson(QByteArray(json), &error);
    EXPECT_TRUE(layout.has_value()) << error.toStdString();
    return layout ? std::make_unique<Report>(std::move(*layout)) : nullptr;
}
