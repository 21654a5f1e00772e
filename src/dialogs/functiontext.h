#pragma once

#include <QString>

class Interface;

// One C function as the code dialogs show it and as the task stores it:
// shown whole, stored as its prototype and its body only, since the
// generator writes every head itself.
class FunctionText
{
public:
    // Reads the one function of the text into `target`, its code the body.
    // False when the text is not one function with a body, or when a
    // parameter would not come back as written (a parameter without a name,
    // a function pointer).
    static bool read(const QString& text, Interface& target);
    // True for one function returning void without parameters.
    static bool isAction(const QString& text);
    // The body to store: a body holding nothing but blanks is stored empty.
    static QString storedBody(const QString& body);
    // The head from the prototype, then the body ("{\n}" when empty).
    static QString shown(const Interface& function);
    // The comment banner, the head, then the body; an empty body shows as
    // an opening and a closing brace around two empty lines.
    static QString withBanner(const QString& banner, const QString& head, const QString& body);
};
