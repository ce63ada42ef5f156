#pragma once

// Yes/No questions. Each answers true only when the user chose Yes.

// Question `number` of the first question catalogue; a number it does not
// know asks nothing and answers false.
bool askQuestion(unsigned number);

// Asks whether the `count` selected rows are to be printed (action 1), saved
// (2), sent (3) or deleted (5). Another action answers false without asking;
// a count of 0 shows message 39 and answers false.
bool confirmAction(int action, unsigned count);

// Question `number` of the second question catalogue. A number it does not
// know still asks, with the caption "Pytanie" and no text.
bool askConfirmation(unsigned number);
