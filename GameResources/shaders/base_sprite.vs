// Sprite batch and mesh vertex stage. The engine's matrices are row-major for row vectors and are uploaded as
// stored, which GLSL reads as their transposes: for column vectors that is perspective_mat * model_mat * v,
// the model transform applied first.
#version 120

uniform mat4 model_mat;
uniform mat4 perspective_mat;

varying vec4 vertex_color;
varying vec2 texture_coord;

void main()
{
    vertex_color = gl_Color;
    texture_coord = gl_MultiTexCoord0.xy;
    gl_Position = perspective_mat * model_mat * gl_Vertex;
}
