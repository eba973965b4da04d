// One contestant in the first-run key race: waits until the start file appears, obtains the
// project key for the projects folder and prints it in hexadecimal.
//
//   test_keyring_race PROJECTS-FOLDER START-FILE SERVICE

#include "core/base/Hashing.h"
#include "core/storage/LibsecretBackend.h"
#include "core/storage/ProjectKeyProvider.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

int main(int argc, char** argv) {
    using namespace pelorin;
    if (argc != 4) {
        std::cerr << "usage: test_keyring_race PROJECTS-FOLDER START-FILE SERVICE\n";
        return 2;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(argv[2])) {
        if (std::chrono::steady_clock::now() > giveUp)
            return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    try {
        const ProjectKeyProvider provider(
            SecureStore(argv[3], std::make_shared<LibsecretBackend>()), argv[1]);
        std::cout << hexLower(provider().bytes()) << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
