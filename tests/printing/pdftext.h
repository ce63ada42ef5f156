#pragma once

#include <support/pdftext.h>
