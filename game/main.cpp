/*
 * Turns the command line into an exit code: 2 with the usage on stderr for bad options, 0 after
 * version or help, otherwise RunGame's result.
 */
#include <cstdio>

#include "game/app.h"

int main(int argc, char** argv) {
    dulcino::Options o;
    if (!dulcino::ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "%s", dulcino::Usage().c_str());
        return 2;
    }
    if (o.version) {
        std::printf("dulcino %s\n", dulcino::Version().c_str());
        return 0;
    }
    if (o.help) {
        std::printf("%s", dulcino::Usage().c_str());
        return 0;
    }
    return dulcino::RunGame(o);
}
