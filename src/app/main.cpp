/*
 * Passes the command line to RunApp, whose result becomes the exit status.
 */
#include "app/app.h"

int main(int argc, char** argv) { return boltsquad::RunApp(argc, argv); }
