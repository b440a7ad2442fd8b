#include <cstdio>

int main() {
    std::puts("m3sim: no command yet");
    return 0;
}
