/*
 * Joins control.ini line by line, converting the Japanese section and key names from UTF-8 to code
 * page 932.
 */
#include "support/control_ini.h"

#include "core/cp932.h"

namespace testing_support {

std::string controlIni(const char* flag, const char* storedPassword) {
    std::string ini = "[Screen Saver.DUZIRIZ]\r\n";
    if (flag) ini += std::string("PWProtected=") + flag + "\r\n";
    ini += "[" + *platform::utf8ToCp932("スクリーン セーバー") + "]\r\n";
    // An empty password still writes its key; only null leaves it out.
    if (storedPassword) ini += *platform::utf8ToCp932("パスワード") + "=" + storedPassword + "\r\n";
    return ini;
}

}  // namespace testing_support
