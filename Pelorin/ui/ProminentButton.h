#pragma once

class QPushButton;

namespace pelorin {

// Gives a sheet's main action the filled look of prominent buttons, tinted with the brand's
// control accent in both appearances.
void makeProminent(QPushButton& button);

} // namespace pelorin
