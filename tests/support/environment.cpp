/*
 * Swaps an environment variable's value in the constructor and puts the earlier state back in the
 * destructor.
 */
#include "support/environment.h"

#include <cstdlib>

namespace testing_support {

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied before setenv, which may overwrite the text getenv points to.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedVariable::~ScopedVariable() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}  // namespace testing_support
