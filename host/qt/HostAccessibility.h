#pragma once

namespace host {

// The platform's views inside a desktop window exposed to assistive
// technology: one accessible element per visible view, with the role its
// class implies and its accessibility label (else its title or text) as
// the name.
class HostAccessibility {
public:
    static void install();
    static void remove();
};

}  // namespace host
