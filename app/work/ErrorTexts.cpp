#include "ErrorTexts.h"

#include "KeyFiles.h"
#include "Long.h"
#include "WholeFile.h"

TErrorText ErrorTextOf(std::exception_ptr Error, const TTextLookup& Text) {
    TErrorText Result{Text("$LeadFailed"), QStringLiteral("Unknown exception")};
    const auto Take = [&Result, &Text](const std::exception& Failed, const char* Lead) {
        Result.Text = QString::fromUtf8(Failed.what());
        if (Lead != nullptr) Result.Lead = Text(Lead);
    };
    try {
        std::rethrow_exception(Error);
    } catch (const EFOpenError& Failed) {
        Take(Failed, "$LeadCannotRead");
    } catch (const EFCreateError& Failed) {
        Take(Failed, "$LeadCannotWrite");
    } catch (const EStringListError& Failed) {
        Take(Failed, "$LeadKeyFileShort");
    } catch (const EZeroError& Failed) {
        Take(Failed, "$LeadArithmetic");
    } catch (const EPowerError& Failed) {
        Take(Failed, "$LeadArithmetic");
    } catch (const std::exception& Failed) {
        Take(Failed, nullptr);
    } catch (...) {
    }
    return Result;
}
