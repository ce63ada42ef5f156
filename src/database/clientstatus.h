#pragma once

#include <QString>

#include <ibase.h>

// The client library's texts of a failed call's status vector, joined.
QString clientStatusText(const ISC_STATUS *status);
