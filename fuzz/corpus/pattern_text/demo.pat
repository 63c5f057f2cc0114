; demo library
*STRIPES, Horizontal, dashed
0, 0, 0, 0, 1.5, 1, -.5
90, .25, 0,
0, 1 ; second family
