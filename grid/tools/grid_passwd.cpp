// Prints the user-list line of a grid user, with the password read from
// standard input stored as a salted hash:
//   vialtro-grid-passwd NAME [1]
// A second argument of 1 makes the user privileged.
#include "grid/node.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "1") != 0 && std::strcmp(argv[2], "0") != 0)) {
        std::cerr << "usage: vialtro-grid-passwd NAME [1] < password\n";
        return 2;
    }
    std::string password;
    if (!std::getline(std::cin, password)) {
        std::cerr << "vialtro-grid-passwd: no password on standard input\n";
        return 1;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    try {
        std::cout << vialtro::GridUserLine(argv[1], password, argc == 3 && argv[2][0] == '1') << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vialtro-grid-passwd: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
