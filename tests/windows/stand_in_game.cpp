// A stand-in for the game that a batch file starts after the rotation: it
// copies the kenemy.dat it finds in its current folder to game-saw.txt, or
// writes "no kenemy.dat" there, so that a test can tell whether the game was
// started and with which data.
#include <cstdio>

int main()
{
    std::FILE* const seen = std::fopen("game-saw.txt", "wb");
    if (seen == nullptr) {
        return 1;
    }
    std::FILE* const data = std::fopen("kenemy.dat", "rb");
    if (data == nullptr) {
        std::fputs("no kenemy.dat", seen);
    } else {
        for (int c = std::fgetc(data); c != EOF; c = std::fgetc(data)) {
            std::fputc(c, seen);
        }
        std::fclose(data);
    }
    std::fclose(seen);
    return 0;
}
