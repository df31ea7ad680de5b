#pragma once
// A box that holds one value (a bound, a count): a click that gives it the keys selects the
// value, as Tab does, so what the player types replaces it. A drag that selects part of it keeps
// that part, and a click into the box that has the keys already puts the cursor there.
class QLineEdit;

void selectValueOnClick(QLineEdit& box);
