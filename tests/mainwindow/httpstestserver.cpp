// The loopback https server of the frame tests, built into this executable too.
#include "../frame/httpstestserver.cpp"
