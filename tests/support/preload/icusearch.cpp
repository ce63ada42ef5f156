// Preloaded into every test process (and the programs and servers the tests start).
//
// The embedded database engine looks for an ICU library under some four hundred names,
// from old versions to new, at each database's first attachment. The dynamic loader
// answers each name it lacks by mapping and unmapping its cache and trying sixteen
// folders; with the suite's processes side by side, the unmaps' flushes on every core
// cost more than most tests' own work. A bare ICU name that none of the loader's folders
// holds fails here at once, with the loader's own error for its first folder; every
// other name, and every ICU library that is there, is opened as the loader opens it.

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using OpenFunction = void *(*)(const char *, int);

OpenFunction realOpen()
{
    static const OpenFunction open = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "dlopen"));
    return open;
}

// The folders the loader searches for a bare name: LD_LIBRARY_PATH's, then the system's.
const std::vector<std::string> &folders()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> found;
        if (const char *path = std::getenv("LD_LIBRARY_PATH")) {
            std::string rest = path;
            for (std::size_t at = 0; at <= rest.size();) {
                const std::size_t end = std::min(rest.find(':', at), rest.size());
                if (end > at)
                    found.push_back(rest.substr(at, end - at));
                at = end + 1;
            }
        }
        for (const char *system : {"/lib/" KORTUM_LIBRARY_ARCHITECTURE,
                                   "/usr/lib/" KORTUM_LIBRARY_ARCHITECTURE, "/usr/local/lib",
                                   "/lib", "/usr/lib"})
            found.emplace_back(system);
        return found;
    }();
    return list;
}

bool isBareIcuName(const char *name)
{
    return name && std::strncmp(name, "libicu", 6) == 0 && !std::strchr(name, '/');
}

} // namespace

extern "C" void *dlopen(const char *name, int flags) noexcept
{
    const OpenFunction open = realOpen();
    if (!isBareIcuName(name))
        return open(name, flags);
    for (const std::string &folder : folders()) {
        if (access((folder + '/' + name).c_str(), F_OK) == 0)
            return open(name, flags);
    }
    // Opened by its path in the first folder: it fails there as the search would have.
    return open((folders().front() + '/' + name).c_str(), flags);
}
