/*
 * Hands the command line to sorvel::runProgram() and exits with its result.
 */
#include "application.h"

int main(int argc, char **argv)
{
    return sorvel::runProgram(argc, argv);
}
