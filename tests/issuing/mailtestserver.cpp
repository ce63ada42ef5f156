// The loopback SMTP server of the frame tests, built into this executable too.
#include "../frame/mailtestserver.cpp"
