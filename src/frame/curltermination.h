#pragma once

#include <curl/curl.h>

// Makes a transfer give up as soon as the program is told to end (a kill, a logout),
// however long the peer stalls, so that the program closes within moments.
void giveUpOnTermination(CURL *curl);
