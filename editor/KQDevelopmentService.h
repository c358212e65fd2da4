#pragma once

#include <QString>

// The hidden developer commands: the text typed into the developer field
// runs the command of that exact word against the editor.
class KQDevelopmentService {
public:
    virtual ~KQDevelopmentService() = default;
    virtual void reactToDevInput(const QString& text) = 0;
};
