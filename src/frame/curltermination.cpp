#include "curltermination.h"

#include <platform/terminationsignals.h>

static int onProgress(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // curl calls this about once a second even while nothing moves.
    return TerminationSignals::arrived() ? 1 : 0;
}

void giveUpOnTermination(CURL *curl)
{
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}
