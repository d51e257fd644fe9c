#pragma once
// Debug output of the game's own: silent in this build (errors go to the engine log instead).
#include <exception>

class FunctionHelper {
public:
    template <class A>
    static void ShowDebug(const A&) {}
    template <class A, class B>
    static void ShowDebug(const A&, const B&) {}
    template <class A>
    static void ShowDebugColorRed(const A&) {}
    template <class A>
    static void ShowDebugWarning(const A&) {}
    static void ShowDebugException(const std::exception&) {}
    template <class F, class A>
    static void ShowDebugFormat(const F&, const A&) {}
};
