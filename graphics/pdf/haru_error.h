#pragma once
// The errors of the PDF wrapper. libharu reports an error through the
// document's error callback; the callback records the error number and the
// detail number and resets the library's error state, and the wrapper
// method raises EHaruPDFException once the library call has returned (no
// exception passes through the library's own frames). No wrapper method
// returns normally after a reported error.
#include "core/error.h"

#include <cstdint>
#include <string>

namespace vialtro {

class EHaruPDFException : public EVialtroError {
public:
    // The message "NAME (error_no=XXXX, detail_no=D)".
    EHaruPDFException(uint32_t AErrorCode, uint32_t ADetailCode);
    // A wrapper call that the libharu build in use does not provide.
    explicit EHaruPDFException(const std::string& AMessage);
    uint32_t ErrorCode() const { return FErrorCode; }
    uint32_t DetailCode() const { return FDetailCode; }

private:
    uint32_t FErrorCode = 0;
    uint32_t FDetailCode = 0;
};

// libharu's symbolic name of an error number, as its error header spells
// it, and of the six numbers of the library extensions; "HPDF_OTHER_ERROR"
// for every other number.
std::string HaruErrorName(uint32_t AErrorNo);

// The error callback given to every library document: records the error
// and resets the document's error state (UserData is the THaruDocument).
void HaruErrorHandler(unsigned long AErrorNo, unsigned long ADetailNo, void* AUserData);

// Raises the error recorded since the last check, if any.
void HaruRaiseIfError();
// Forgets a recorded error (before a call whose error is looked at apart).
void HaruClearError();
// The value of a library call, after raising the error it reported.
template <class R>
R HaruResult(R Value)
{
    HaruRaiseIfError();
    return Value;
}
// The exception of an operation that stock libharu 2.3.0 lacks.
[[noreturn]] void HaruNotSupported(const char* AOperation);

}  // namespace vialtro
