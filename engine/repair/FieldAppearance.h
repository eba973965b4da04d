#pragma once

#include <string>
#include <vector>

namespace pelorin::engine {

// The normal appearances of new form controls: content streams in the widget's own space (a
// box of `width` by `height` points with its origin at the lower left), drawn with the font the
// form's default resources name `font` (a simple font in WinAnsiEncoding). Texts are given as
// UTF-8 and written as hexadecimal strings of their WinAnsiEncoding codes; a character that
// encoding lacks shows as "?" (the field's value keeps it). Every control has a thin black
// border on white so that it can be seen; the variable text is marked /Tx BMC ... EMC as
// viewers expect of text and choice fields. Check marks and radio dots are drawn as paths,
// needing no font.
struct FieldAppearance {
    double width = 0;
    double height = 0;
    std::string font; // resource name without its slash

    // The font size of the control's text: what fits one line of the box, at most 12 points.
    double textSize() const;

    // Text fields and dropdowns: the lines from the top (one for a single-line field).
    std::string text(const std::vector<std::string>& lines) const;

    // A check box, checked or not.
    std::string checkBox(bool checked) const;

    // One button of a radio group: a circle at the left, dotted when selected, and the option's
    // caption to its right.
    std::string radioButton(bool selected, const std::string& caption) const;

    // A list box: the options from the top, the selected ones on a highlighted band.
    std::string list(const std::vector<std::string>& options,
                     const std::vector<bool>& selected) const;
};

} // namespace pelorin::engine
