#pragma once

// The program: builds the application object for the build's edition, runs it and frees
// it. Exit code 0 after a normal run, 1 when the program had to end at once (another
// instance runs, no start-up password), 2 when start-up failed with an exception.
// Needs a QApplication.
int programEntry();
